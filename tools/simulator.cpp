// simulator to come
